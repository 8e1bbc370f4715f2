// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard, plain text only. Reading is asynchronous on this
// platform: the text arrives in a callback on the UI thread (the empty text
// when the clipboard holds no text).
#pragma once

#include <functional>
#include <string>

namespace mirune {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void GetText(std::function<void(std::u16string)> done) = 0;
  virtual void Clear() = 0;
  virtual void SetText(const std::u16string& text) = 0;
};

}  // namespace mirune
