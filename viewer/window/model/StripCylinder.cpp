/*
 * Thin wrappers that size, measure and paint the cylinder view. They give it a width of the image
 * width times pi, as the circumference of a circle that wide.
 */
#include "viewer/window/model/StripCylinder.h"

#include "viewer/imaging/CylinderView.h"

int CylinderViewWidth(int imageWidth)
{
    // The cast cuts toward zero: an image 100 wide gives a view 314 wide.
    return static_cast<int>(imageWidth * 3.141592654);
}

void CylinderExtent(int imageWidth, int viewHeight, bool flat, int& width, int& height)
{
    RCylinderView::GetExtent(CylinderViewWidth(imageWidth), viewHeight, flat, width, height);
}

void SizeCylinder(RCylinderView& cylinder, int imageWidth, int viewHeight)
{
    cylinder.SetSize(CylinderViewWidth(imageWidth), viewHeight);
}

void PaintCylinder(RCylinderView& cylinder, const tagMoxImageHeader& header, const RDIBitmap& strip,
                   RDIBitmap& projection, int viewMode, int rotation)
{
    // Only view mode 2 sets Draw's flag; the header's pixels per line and projection mode pass
    // straight through.
    cylinder.Draw(strip, projection, viewMode == 2, rotation, header.PixelLine, header.ExpandMode);
}
