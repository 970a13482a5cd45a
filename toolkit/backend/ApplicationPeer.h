#pragma once
// For the backends: what the application object asks of its backend's half. Each backend derives
// its application peer from this and makes it in TApplication's constructor; forms and the
// program do not include it.
#include <string>

class TApplication;

class TApplicationPeer {
public:
  virtual ~TApplicationPeer() = default;
  // The desktop's announcements (changed regional settings, the end of the session) from now on
  // reach Application: the formats are read again through its dispatch, EndSession is called.
  virtual void StartWatches(TApplication& Application) = 0;
  // The error box: modal, Caption as its title, Text, the stop icon and one OK button.
  virtual void ShowErrorBox(const std::string& Caption, const std::string& Text) = 0;
  // Handles the system's messages until the application terminates.
  virtual void RunMessageLoop() = 0;

  // For the backend's watch of the screens: a screen came or went, or a work area changed; each
  // shown form of Application is brought back into reach where it no longer is.
  static void ScreensChanged(TApplication& Application);
};
