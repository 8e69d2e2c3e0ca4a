// The program's version block, which the about-and-logo library reads from the program file:
// the section ".moxs_version" holds "Key=Value" texts in code page 932, each ended by a NUL.
// ProductVersion is major.minor.release.build; a release outside 0-9 and 993-999 is a final one.

__attribute__((used, section(".moxs_version"))) static const char kVersionBlock[] =
    "ProductName=Moxs Image Viewer for Windows\0"
    "ProductVersion=1.0.100.0\0"
    "LegalCopyright=Copyright (C) Vorn. All rights reserved.\0";
