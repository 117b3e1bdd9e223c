#pragma once
// The intro screen's quit button.

#include "platform/Behaviour.h"

namespace vantorum {

class ApplicationManager : public Behaviour {
  public:
    /// Asks the application to end.
    void Quit();
};

}  // namespace vantorum
