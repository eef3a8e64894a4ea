/*
 * Parses an event's argument text once and owns the result that First() views.
 */
#include "net/EventArguments.h"

#include <nlohmann/json.hpp>

#include "net/DataRules.h"

namespace ludo {

EventArguments::EventArguments(std::string_view argsJson)
    : document(std::make_unique<const nlohmann::json>(DataRules::Parse(argsJson))) {}

// Defined here, where the JSON type is complete.
EventArguments::~EventArguments() = default;

bool EventArguments::Readable() const { return document->is_array() && !document->empty(); }

}  // namespace ludo
