#pragma once

#include "TerrainThumbnail.h"

#include <filesystem>
#include <string>

// TerrainThumbnail of the file at path; besides its refusals, a null picture with error telling
// why for a file that is missing, is not a regular file or cannot be opened.
GreyPicture FileThumbnail(const std::filesystem::path &path, int longer, std::string &error);
