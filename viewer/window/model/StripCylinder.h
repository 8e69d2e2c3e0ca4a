#pragma once
// The cylinder views of the open image: the size of the cylinder for a layout, the projection
// bitmap's extent and the painting. The painting plan lives in the strips' own cylinder view, so
// the image reader stays a reader.

#include "headerlib/MoxImageHeader.h"

class RCylinderView;
class RDIBitmap;

// The cylinder's width for a 3D view `imageWidth` wide: trunc(imageWidth x pi).
int CylinderViewWidth(int imageWidth);
// Width and height of the projection bitmap; `flat` leaves out the rim's rows.
void CylinderExtent(int imageWidth, int viewHeight, bool flat, int& width, int& height);
void SizeCylinder(RCylinderView& cylinder, int imageWidth, int viewHeight);
// Paints the strip as seen from outside (view mode 1) or inside (view mode 2).
void PaintCylinder(RCylinderView& cylinder, const tagMoxImageHeader& header, const RDIBitmap& strip,
                   RDIBitmap& projection, int viewMode, int rotation);
