#pragma once

#include <string>

// A path as the Windows file calls take it at any length: made absolute and normalised as Windows
// normalises a path (GetFullPathNameW: '/' becomes '\', "." and ".." are resolved, trailing dots
// and blanks of a name dropped), then given the \\?\ prefix that lifts the limit of 260
// characters, \\?\UNC\ for a network share. A path that already has the prefix, a device path
// (\\.\), and an empty path are given back as they are.
std::wstring LongPath(const std::wstring &path);
