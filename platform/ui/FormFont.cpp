/*
 * Supplies the forms' font and, in Japanese, swaps the application font for as long as an
 * InterfaceFace object lives.
 */
#include "platform/ui/FormFont.h"

#include "platform/system/Language.h"
#include "platform/ui/Canvas.h"

#include <QApplication>
#include <QStringList>

namespace platform {
namespace {

QStringList FormFamilies()
{
    // Qt takes the first of these families that is installed, so "IPAGothic" applies only where
    // kDefaultFontFace is missing.
    return {kDefaultFontFace, "IPAGothic"};
}

}  // namespace

QFont FormFont()
{
    QFont font;
    font.setFamilies(FormFamilies());
    font.setPixelSize(12);
    return font;
}

InterfaceFace::InterfaceFace(int languageId)
{
    if (!IsJapanese(languageId))
        return;
    // Saved only in Japanese, so the destructor restores only what was changed.
    replaced_ = QApplication::font();
    QFont font = *replaced_;
    font.setFamilies(FormFamilies());
    QApplication::setFont(font);
}

InterfaceFace::~InterfaceFace()
{
    if (replaced_)
        QApplication::setFont(*replaced_);
}

}  // namespace platform
