#pragma once
// Reading a plant file (TOML) into a plant description. Every key is checked: an unknown key,
// a value of the wrong type, a missing required key or a value out of range is a
// PlantFileError naming the file, the line, the column and the key; nothing is returned then.

#include <string>
#include <string_view>
#include <vector>

#include "heatbal/plant/plant_description.hpp"
#include "plant_file/key_setting.hpp"
#include "plant_file/plant_file_error.hpp"

namespace heatbal::plant_file {

struct PlantFile {
  plant::PlantDescription plant;
  KeyPlaces places;  // every key given, with the place of its value
};

// The plant in `text`, read as the file `file_name` (the name only labels the messages), with
// the settings applied in order over the file's values: `heater.K.key` is heater K, numbered
// from 1 in file order. Throws PlantFileError.
PlantFile parse_plant_file(std::string_view text, const std::string& file_name,
                           const std::vector<KeySetting>& settings = {});

// The same for the file at `path`; a file that cannot be read is a PlantFileError too.
PlantFile read_plant_file(const std::string& path, const std::vector<KeySetting>& settings = {});

// The place of `key` in the file, or of the nearest key above it (its table's), or line 1.
SourcePlace place_of(const KeyPlaces& places, const std::string& key);

// The most heaters a plant file may have.
inline constexpr int MAX_PLANT_HEATERS = 10;

}  // namespace heatbal::plant_file
