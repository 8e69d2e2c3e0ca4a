#pragma once
// The faces that the library's texts name, as this system has them. Arial is often missing, and
// fontconfig then gives under a Japanese locale the monospaced IPA Gothic in its place: a text in
// Arial takes Arial, one of its metric twins or another proportional sans face, in every
// language. Other faces are taken as named.
//
// Qt keeps the family names of the fonts it has looked up in caches of the program's, after the
// dialog has gone and this library has been unloaded: the names are made at run time, never
// string literals of the library's own image.

#include <QFont>
#include <QString>
#include <QStringList>

namespace corvana {

inline QFont FaceFont(const QString& face)
{
    QStringList families;
    if (face == QLatin1String("Arial")) {
        for (const char* family : {"Arial", "Liberation Sans", "Arimo", "DejaVu Sans", "IPAPGothic"})
            families << QString::fromLatin1(family);
    } else {
        families << QString(face.constData(), face.size());
    }
    QFont font;
    font.setFamilies(families);
    return font;
}

// The font of both dialog templates: Arial 9, 12 pixels at 96 dots per inch.
inline QFont DialogFont()
{
    QFont font = FaceFont(QLatin1String("Arial"));
    font.setPixelSize(12);
    return font;
}

}  // namespace corvana
