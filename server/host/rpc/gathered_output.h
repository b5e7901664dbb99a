// An output stream that can take a small write at once, by copying it.
#pragma once

#include <kj/common.h>

namespace rivedu {

class SaidaQueJunta {
  public:
    // Copies the pieces into what the stream will send, and true, when they are small enough and
    // nothing waits for room; false otherwise (the caller then writes them as usual). The bytes
    // leave in order with everything written before and after.
    virtual bool Junta(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes) = 0;

  protected:
    ~SaidaQueJunta() = default;
};

}  // namespace rivedu
