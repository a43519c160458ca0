#pragma once
// The dark area of a cropping window: the image view laid out inside it with room for the crop
// frame's handles, and the crop frame on top, dragged through the area and answering to its
// delegate.

class CropSuper;
class CropView;
class CropViewDelegate;
class ImageView;

// Whatever else lies between the image and the frame (a canvas) is raised by the caller first.
void setUpCropImageArea(CropSuper* area, ImageView* image, CropView* cropView, CropViewDelegate* delegate);
