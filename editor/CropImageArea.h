#pragma once
// The dark area of a cropping window: the image view laid out inside it with room for the crop
// frame's handles, and the crop frame on top, dragged through the area and answering to its
// delegate.

class CropSuper;
class CropView;
class CropViewDelegate;
class ImageView;
class QLineEdit;

// Whatever else lies between the image and the frame (a canvas) is raised by the caller first.
void setUpCropImageArea(CropSuper* area, ImageView* image, CropView* cropView, CropViewDelegate* delegate);

// The image view placed inside its area for its image shown at 72 dpi on its window's screen
// (CropFrameGeometry::imageViewFrameToFit), until the area lays it out again.
void placeImageViewToFit(ImageView* image);

// The image's whole pixel size written into a pair of size fields; nothing for an image that
// cannot be measured.
void writePixelSizeIntoFields(const ImageView* image, QLineEdit* widthField, QLineEdit* heightField);
