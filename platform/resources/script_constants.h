// The symbolic names a resource script may use: the style, flag, key and id
// constants of our PM headers, and the WC_* window class names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pm::res::script {

// The value of a numeric constant (WS_VISIBLE, VK_F1, RT_HELPTABLE, ...).
std::optional<std::int64_t> number_constant(std::string_view name);

// The class name a WC_* constant stands for ("#3" for WC_BUTTON).
std::optional<std::string_view> class_constant(std::string_view name);

} // namespace pm::res::script
