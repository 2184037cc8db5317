#pragma once
// The JSON value type of content files (engine/data only): objects keep their keys in file
// order, which messages follow and which costs fewer allocations than a sorted map.
#include <nlohmann/json.hpp>

namespace engine::data_detail {
using Json = nlohmann::ordered_json;
}
