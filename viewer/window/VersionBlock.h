#pragma once
// The text of the program's version block, which the about-and-logo library reads from the
// program file: "Key=Value" texts in code page 932, each ended by a NUL. ProductVersion is
// major.minor.release.build; a release outside 0-9 and 993-999 is a final one. The sample
// generator writes the same text as fuzz seeds.

inline constexpr char kProgramVersionBlock[] =
    "ProductName=Moxs Image Viewer for Windows\0"
    "ProductVersion=1.0.100.0\0"
    "LegalCopyright=Copyright (C) Vorn. All rights reserved.\0";
