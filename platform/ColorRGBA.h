#pragma once
// A colour as four floats in 0..1: red, green, blue, alpha (straight, not premultiplied).
// Float channels survive a round trip through a float array unchanged.

struct ColorRGBA {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    static constexpr ColorRGBA opaqueGreen() { return {0, 1, 0, 1}; }
    friend bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};
