#!/usr/bin/env bash
# Rename FakeFormView -> ValueFormView, FakeHost -> ValueHost (files, includes, identifiers).
set -euo pipefail
git mv core/shell/FakeFormView.h core/shell/ValueFormView.h
git mv core/shell/FakeFormView.cpp core/shell/ValueFormView.cpp
git mv core/shell/FakeHost.h core/shell/ValueHost.h
git mv core/shell/FakeHost.cpp core/shell/ValueHost.cpp
files=$(grep -rlE 'FakeFormView|FakeHost' core tests ui app tools bench docs 2>/dev/null || true)
[ -n "$files" ] && sed -i -e 's#shell/FakeFormView\.h#shell/ValueFormView.h#g; s#shell/FakeHost\.h#shell/ValueHost.h#g; s/FakeFormView/ValueFormView/g; s/FakeHost/ValueHost/g' $files
