// Code page 932 conversions while memory runs out: a conversion converts or throws bad_alloc,
// and never ends the program. A program of its own, as it replaces the allocation functions.
#include "platform/system/CodePage932.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Allocations that succeed before every further one fails; negative: all succeed.
long allocationsLeft = -1;

void* Allocate(std::size_t size)
{
    if (allocationsLeft == 0)
        return nullptr;
    if (allocationsLeft > 0)
        --allocationsLeft;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr int kConverted = 10;
constexpr int kRanOut = 11;

// In a fresh process each time (the converters are pooled), the first conversion with memory
// running out after 0, 1, 2, ... allocations, until it has all it needs.
TEST(CodePage932Allocations, AConversionThatRunsOutOfMemoryThrowsAndTheProgramGoesOn)
{
    for (long allowed = 0; allowed < 1000; ++allowed) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            allocationsLeft = allowed;
            int outcome = kRanOut;
            try {
                if (platform::Utf8ToCp932("\xE3\x82\xBD") == "\x83\x5C")
                    outcome = kConverted;
            } catch (const std::bad_alloc&) {
            }
            ::_exit(outcome);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << " with " << allowed
                                       << " allocations left";
        ASSERT_TRUE(WEXITSTATUS(status) == kConverted || WEXITSTATUS(status) == kRanOut) << WEXITSTATUS(status);
        if (WEXITSTATUS(status) == kConverted)
            return;
    }
    FAIL() << "the conversion never had all it needs";
}

}  // namespace
