#pragma once
// The face of the program's windows: the proportional Japanese Gothic, or the monospaced one
// where that is missing. The forms take it in every language. In Japanese the rest of the
// interface (menus, tooltips, Qt's own dialogs) takes it too: there the system's default face
// would be the one a Japanese locale makes of it, the monospaced Gothic.

#include <QFont>

#include <optional>

namespace platform {

// The forms' font: their face, 12 pixels high.
QFont FormFont();

// While it lives, the application's font has the forms' face when `languageId` is Japanese; in
// English the system's face stays. The font as it was comes back at the end.
class InterfaceFace {
public:
    explicit InterfaceFace(int languageId);
    ~InterfaceFace();
    InterfaceFace(const InterfaceFace&) = delete;
    InterfaceFace& operator=(const InterfaceFace&) = delete;

private:
    std::optional<QFont> replaced_;
};

}  // namespace platform
