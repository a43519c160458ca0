#include "ColourProfile.h"

#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

using vips::VImage;

// A small image tagged with the named profile, converted into it from sRGB.
VImage taggedWith(const char* profile)
{
    return (VImage::black(8, 8, VImage::option()->set("bands", 3)) + 100)
        .cast(VIPS_FORMAT_UCHAR)
        .icc_transform(profile, VImage::option()->set("input_profile", "srgb"));
}

QByteArray profileOf(const VImage& image)
{
    size_t length = 0;
    const void* data = image.get_blob(VIPS_META_ICC_NAME, &length);
    return QByteArray(static_cast<const char*>(data), qsizetype(length));
}

VImage carrying(const QByteArray& profile)
{
    VImage image = (VImage::black(8, 8, VImage::option()->set("bands", 3)) + 100).cast(VIPS_FORMAT_UCHAR).copy();
    vips_image_set_blob_copy(image.get_image(), VIPS_META_ICC_NAME, profile.constData(), size_t(profile.size()));
    return image;
}

} // namespace

TEST(ColourProfile, OnlyAProfileOtherThanSrgbAsksForATransform)
{
    const QByteArray srgb = profileOf(taggedWith("srgb"));
    EXPECT_FALSE(carriesNonSrgbProfile(VImage::black(8, 8)));
    EXPECT_FALSE(carriesNonSrgbProfile(carrying(srgb)));
    EXPECT_TRUE(carriesNonSrgbProfile(taggedWith("p3")));
    EXPECT_TRUE(carriesNonSrgbProfile(taggedWith("cmyk")));

    // The same profile with its red tone curve made linear is no longer sRGB.
    QByteArray linear = srgb;
    const qsizetype tagCount = qsizetype(qFromBigEndian<quint32>(srgb.constData() + 128));
    for (qsizetype i = 0; i < tagCount; ++i) {
        const qsizetype entry = 132 + 12 * i;
        if (srgb.mid(entry, 4) == "rTRC") {
            const qsizetype at = qsizetype(qFromBigEndian<quint32>(srgb.constData() + entry + 4));
            // A "curv" with no entries is the identity.
            linear.replace(at, 12, QByteArray("curv\0\0\0\0\0\0\0\0", 12));
        }
    }
    ASSERT_NE(linear, srgb);
    EXPECT_TRUE(carriesNonSrgbProfile(carrying(linear)));

    // Cut short anywhere, it is never read past its end (the sanitizer build tells); cut before its
    // tags, or garbage, it is not taken for sRGB.
    for (qsizetype length = 1; length < srgb.size(); length += 7) {
        const bool nonSrgb = carriesNonSrgbProfile(carrying(srgb.left(length)));
        if (length < 132 + 12 * tagCount) {
            EXPECT_TRUE(nonSrgb) << length;
        }
    }
    EXPECT_TRUE(carriesNonSrgbProfile(carrying(QByteArray(600, '\xff'))));
}
