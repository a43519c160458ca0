#include "ColourProfile.h"

#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// The profile's bytes with bounds-checked big-endian reads; every read outside them is nothing.
class ProfileBytes {
public:
    ProfileBytes(const unsigned char* data, size_t length) : data_(data), length_(length) {}

    std::optional<quint32> u32(size_t at) const
    {
        return fits(at, 4) ? std::optional(qFromBigEndian<quint32>(data_ + at)) : std::nullopt;
    }
    std::optional<quint16> u16(size_t at) const
    {
        return fits(at, 2) ? std::optional(qFromBigEndian<quint16>(data_ + at)) : std::nullopt;
    }
    // A signed 15.16 fixed-point number.
    std::optional<double> s15Fixed16(size_t at) const
    {
        const std::optional<quint32> raw = u32(at);
        return raw ? std::optional(qint32(*raw) / 65536.0) : std::nullopt;
    }
    bool hasText(size_t at, std::string_view text) const
    {
        return fits(at, text.size()) && std::memcmp(data_ + at, text.data(), text.size()) == 0;
    }
    // Where the tag's data starts; nothing when the profile has no such tag.
    std::optional<size_t> tag(std::string_view signature) const
    {
        const std::optional<quint32> count = u32(128);
        for (quint32 i = 0; count && i < *count && fits(132 + 12 * size_t(i), 12); ++i) {
            const size_t entry = 132 + 12 * size_t(i);
            if (hasText(entry, signature))
                return *u32(entry + 4);
        }
        return std::nullopt;
    }

private:
    bool fits(size_t at, size_t size) const { return at <= length_ && size <= length_ - at; }
    const unsigned char* data_;
    size_t length_;
};

// sRGB's primaries as profiles record them, adapted to the D50 white.
constexpr std::array<std::array<double, 3>, 3> srgbColorants{{
    {0.4361, 0.2225, 0.0139},
    {0.3851, 0.7169, 0.0971},
    {0.1431, 0.0606, 0.7141},
}};
// Where sRGB's tone curve takes the middle of the input range.
constexpr double srgbAtHalf = 0.2140;

bool colorantIs(const ProfileBytes& profile, std::string_view signature, const std::array<double, 3>& expected)
{
    const std::optional<size_t> at = profile.tag(signature);
    if (!at || !profile.hasText(*at, "XYZ "))
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<double> value = profile.s15Fixed16(*at + 8 + 4 * i);
        if (!value || std::abs(*value - expected[i]) > 0.005)
            return false;
    }
    return true;
}

// The tone curve's output for an input of one half: a table, a gamma or a parametric curve.
std::optional<double> curveAtHalf(const ProfileBytes& profile, std::string_view signature)
{
    const std::optional<size_t> at = profile.tag(signature);
    if (!at)
        return std::nullopt;
    if (profile.hasText(*at, "curv")) {
        const std::optional<quint32> count = profile.u32(*at + 8);
        if (!count)
            return std::nullopt;
        if (*count == 0)
            return 0.5;
        if (*count == 1) {
            const std::optional<quint16> gamma = profile.u16(*at + 12);
            return gamma ? std::optional(std::pow(0.5, *gamma / 256.0)) : std::nullopt;
        }
        const double position = (*count - 1) / 2.0;
        const std::optional<quint16> below = profile.u16(*at + 12 + 2 * size_t(std::floor(position)));
        const std::optional<quint16> above = profile.u16(*at + 12 + 2 * size_t(std::ceil(position)));
        return below && above ? std::optional((*below + *above) / 2.0 / 65535.0) : std::nullopt;
    }
    if (profile.hasText(*at, "para")) {
        // The five function types take 1, 3, 4, 5 and 7 parameters: g, a, b, c, d, e, f.
        constexpr std::array<size_t, 5> parameterCount{1, 3, 4, 5, 7};
        const std::optional<quint16> function = profile.u16(*at + 8);
        if (!function || *function >= parameterCount.size())
            return std::nullopt;
        std::array<double, 7> p{};
        for (size_t i = 0; i < parameterCount[*function]; ++i) {
            const std::optional<double> value = profile.s15Fixed16(*at + 12 + 4 * i);
            if (!value)
                return std::nullopt;
            p[i] = *value;
        }
        const double x = 0.5;
        const auto [g, a, b, c, d, e, f] = p;
        switch (*function) {
        case 0: return std::pow(x, g);
        case 1: return x >= -b / a ? std::pow(a * x + b, g) : 0.0;
        case 2: return x >= -b / a ? std::pow(a * x + b, g) + c : c;
        case 3: return x >= d ? std::pow(a * x + b, g) : c * x;
        case 4: return x >= d ? std::pow(a * x + b, g) + e : c * x + f;
        }
    }
    return std::nullopt;
}

bool describesSrgb(const ProfileBytes& profile)
{
    if (!profile.hasText(16, "RGB ") || !profile.hasText(36, "acsp"))
        return false;
    if (!colorantIs(profile, "rXYZ", srgbColorants[0]) || !colorantIs(profile, "gXYZ", srgbColorants[1])
        || !colorantIs(profile, "bXYZ", srgbColorants[2]))
        return false;
    // A gamma of 2.2 is close enough to sRGB's curve to leave alone; a linear or 1.8 curve is not.
    for (const std::string_view curve : {"rTRC", "gTRC", "bTRC"}) {
        const std::optional<double> half = curveAtHalf(profile, curve);
        if (!half || std::abs(*half - srgbAtHalf) > 0.01)
            return false;
    }
    return true;
}

} // namespace

bool carriesNonSrgbProfile(const vips::VImage& image)
{
    if (image.get_typeof(VIPS_META_ICC_NAME) == 0)
        return false;
    size_t length = 0;
    const void* data = image.get_blob(VIPS_META_ICC_NAME, &length);
    return !describesSrgb(ProfileBytes(static_cast<const unsigned char*>(data), length));
}
