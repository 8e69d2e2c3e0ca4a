#pragma once
// The faces that the library's texts name, as this system has them. Arial is often missing, and
// fontconfig then gives under a Japanese locale the monospaced IPA Gothic in its place: a text in
// Arial takes Arial, one of its metric twins or another proportional sans face, in every
// language. Other faces are taken as named.

#include <QFont>
#include <QString>
#include <QStringList>

namespace corvana {

inline QFont FaceFont(const QString& face)
{
    QFont font;
    if (face == QStringLiteral("Arial"))
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                          QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")});
    else
        font.setFamilies({face});
    return font;
}

// The font of both dialog templates: Arial 9, 12 pixels at 96 dots per inch.
inline QFont DialogFont()
{
    QFont font = FaceFont(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

}  // namespace corvana
