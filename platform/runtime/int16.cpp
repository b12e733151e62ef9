// The cold path of the checked 16-bit arithmetic: building the overflow message.
#include "platform/runtime/int16.h"

#include <cstdio>
#include <string>

namespace glyphdot::detail {

void ThrowOverflow(int a, char op, int b, int result) {
  throw Int16Overflow(std::to_string(a) + ' ' + op + ' ' + std::to_string(b) + " = " +
                      std::to_string(result) + " does not fit in -32768 to 32767");
}

void ThrowOverflow(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  throw Int16Overflow(std::string(text) + " does not fit in -32768 to 32767");
}

}  // namespace glyphdot::detail
