#pragma once

#include "TerrainThumbnail.h"

#include <filesystem>
#include <string>

// Writes the picture as an 8-bit greyscale PNG at path. The PNG is written to a temporary file
// beside it and renamed into place, so that a reader never sees half a picture; on failure nothing
// is left behind and error says why.
bool WriteGreyPng(const GreyPicture &picture, const std::filesystem::path &path, std::string &error);
