/*
 * Checks that safeName keeps only the last path component, trims surrounding spaces, drops NUL
 * bytes, and gives "Untitled" when nothing usable is left.
 */
#include "DirectSave.h"

#include <gtest/gtest.h>

TEST(PromisedName, OneComponentThatFitsAFileSystemWhateverTheLength)
{
    const QByteArray longPath = QByteArray("dir/").repeated(10000) + "photo.png";
    const QByteArray longName = QByteArray(300, 'a') + ".jpeg";
    const QByteArray wide = QByteArray("\xc3\xa9").repeated(200) + ".png";  // 400 bytes of two-byte letters
    // Names are cut to 255 UTF-8 bytes while keeping the extension and whole letters. For example,
    // 125 two-byte letters plus ".png" make 254 bytes, and a 126th letter would make 256.
    const std::pair<QByteArray, QString> cases[] = {
        {"holiday photo.jpg", "holiday photo.jpg"},
        {"../../etc/x.png", "x.png"},
        {" spaced.png ", "spaced.png"},
        {"..", "Untitled"},
        {"a/", "Untitled"},
        {QByteArray("nul\0in.png", 10), "nulin.png"},
        {longPath, "photo.png"},
        {QByteArray(40000, '/') + "x.png", "x.png"},
        {longName, QString(250, 'a') + ".jpeg"},
        {wide, QString::fromUtf8(QByteArray("\xc3\xa9").repeated(125)) + ".png"},
        {QByteArray(40000, 'b'), QString(255, 'b')},
    };
    for (const auto& [suggested, expected] : cases) {
        const QString name = DirectSave::safeName(suggested);
        EXPECT_EQ(name, expected) << suggested.left(40).toStdString();
        EXPECT_LE(name.toUtf8().size(), 255);
    }
}
