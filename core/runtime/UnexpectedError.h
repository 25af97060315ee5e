// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two forms of the "Unexpected error" message, and the error a caught exception stands for.
#include <string>

#include "runtime/RuntimeError.h"

namespace vpm {

/// The run-time error behind the exception being handled: a RuntimeError as it is, running out
/// of memory as error 7, anything else as error 51 (Internal error). Call only inside a catch.
RuntimeError CurrentError();

/// "Unexpected error in <procedure>: <description> (<number with its leading blank>)".
std::string UnexpectedErrorText(const std::string& procedure, const RuntimeError& error);

/// "Unexpected error in <procedure> " LF LF "<number with its leading blank> - <description>".
std::string UnexpectedErrorBlock(const std::string& procedure, const RuntimeError& error);

}  // namespace vpm
