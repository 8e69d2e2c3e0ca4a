#pragma once
// The one place where the window asks the image reader for the cylinder views: the size of the
// cylinder for a layout, the projection bitmap's extent, and the painting. Kept together so that
// a change in where the cylinder's state lives touches only this unit.

class RDIBitmap;
class RMoxImageFile;

// The cylinder's width for a 3D view `imageWidth` wide: trunc(imageWidth x pi).
int CylinderViewWidth(int imageWidth);
// Width and height of the projection bitmap; `flat` leaves out the rim's rows.
void CylinderExtent(const RMoxImageFile& imageFile, int imageWidth, int viewHeight, bool flat,
                    int& width, int& height);
void SizeCylinder(RMoxImageFile& imageFile, int imageWidth, int viewHeight);
// Paints the strip as seen from outside (view mode 1) or inside (view mode 2).
void PaintCylinder(RMoxImageFile& imageFile, const RDIBitmap& strip, RDIBitmap& projection,
                   int viewMode, int rotation);
