// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests never touch the user's own settings, registry files or demo: when the test runner has not
// given this process a private home (VPM_TEST_HOME), one is made in the temporary folder and
// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and WINEPREFIX point into it. Runs before main() in every
// test that uses the test support library.
namespace vpm::test {

/// Makes sure the private home is in place; returns its native path.
const char* EnsurePrivateHome();

}  // namespace vpm::test
