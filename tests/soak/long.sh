#!/usr/bin/env bash
# Runs the command of a long test, or skips it (exit 77) unless the long run was asked for:
# `ctest --preset long` sets TESSALY_SOAK=long, so a plain ctest run passes over these entries.
if [ "${TESSALY_SOAK:-}" != long ]; then
  echo "a long test: run it with ctest --preset long"
  exit 77
fi
exec "$@"
