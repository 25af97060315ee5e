// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/UnexpectedError.h"

#include <exception>
#include <new>

#include "runtime/Conversions.h"

namespace vpm {

RuntimeError CurrentError() {
  try {
    throw;
  } catch (const RuntimeError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return RuntimeError(7);
  } catch (...) {
    return RuntimeError(51);
  }
}

std::string UnexpectedErrorText(const std::string& procedure, const RuntimeError& e) {
  return "Unexpected error in " + procedure + ": " + e.description() + " (" + Str(e.number()) + ")";
}

std::string UnexpectedErrorBlock(const std::string& procedure, const RuntimeError& e) {
  return "Unexpected error in " + procedure + " \n\n" + Str(e.number()) + " - " + e.description();
}

}  // namespace vpm
