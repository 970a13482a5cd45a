#pragma once
// For the backends: the system's half of a TGlobalKey. Forms do not include it.
#include "toolkit/GlobalKey.h"

class TGlobalKeyPeer {
public:
  // Gives the key back.
  virtual ~TGlobalKeyPeer() = default;
};

// Takes Owner's key from the system, or raises Exception with the reason. Each press that is not
// a repeat calls Owner.Pressed inside a TInputStampScope of the press's instant.
std::unique_ptr<TGlobalKeyPeer> TakeGlobalKey(TGlobalKey& Owner);
