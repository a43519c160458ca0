#pragma once
// Where a crop of a typed size sits in its image: the editor's frame and the batch crop place it alike.

// The alignment buttons' tags, "Center", "Bottom left", "Bottom right", "Top left", "Top right".
enum CropAlignment : int {
    CropAlignCenter = 0,
    CropAlignBottomLeft = 1,
    CropAlignBottomRight = 2,
    CropAlignTopLeft = 3,
    CropAlignTopRight = 4,
};
