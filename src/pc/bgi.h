#pragma once
// The BGI graphics screen: an indexed-colour framebuffer and the BGI operations.

namespace pc {

class Bgi {
 public:
  // True between initgraph and closegraph; the front end then shows the framebuffer.
  bool InGraphicsMode() const { return graphics_; }

 private:
  bool graphics_ = false;
};

}  // namespace pc
