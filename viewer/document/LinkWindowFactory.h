#pragma once
// The windows that show linked files belong to the window layer; the document front end opens
// them through this interface, which the window layer installs.

class TMainForm;

class TLinkWindowFactory {
public:
    virtual ~TLinkWindowFactory() = default;
    // Shows the picture of link `linkNumber` (1-based) without waiting; the window frees itself.
    virtual void ShowPictureWindow(TMainForm* owner, int linkNumber) = 0;
    // Plays the media clip of the link in a modal window, deleted after it closes.
    virtual void ShowMediaWindow(TMainForm* owner, int linkNumber) = 0;
};

// Installs the factory (nullptr removes it); returns the previous one.
TLinkWindowFactory* InstallLinkWindowFactory(TLinkWindowFactory* factory);
TLinkWindowFactory* InstalledLinkWindowFactory();
