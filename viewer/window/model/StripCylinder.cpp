#include "viewer/window/model/StripCylinder.h"

#include "viewer/imaging/MoxImageFile.h"

int CylinderViewWidth(int imageWidth)
{
    return static_cast<int>(imageWidth * 3.141592654);
}

void CylinderExtent(const RMoxImageFile& imageFile, int imageWidth, int viewHeight, bool flat,
                    int& width, int& height)
{
    imageFile.GetCylinderExtent(CylinderViewWidth(imageWidth), viewHeight, flat, width, height);
}

void SizeCylinder(RMoxImageFile& imageFile, int imageWidth, int viewHeight)
{
    imageFile.SetCylinderSize(CylinderViewWidth(imageWidth), viewHeight);
}

void PaintCylinder(RMoxImageFile& imageFile, const RDIBitmap& strip, RDIBitmap& projection,
                   int viewMode, int rotation)
{
    imageFile.DrawCylinder(strip, projection, viewMode == 2, rotation);
}
