#pragma once
// The macros that describe a record or an enum to the JSON layer. Each wraps the Boost.Describe
// macro and adds tag_invoke hooks in the type's namespace, so that Boost's own container code
// (boost::json::value_to<std::vector<T>>) also follows our rules. The hooks are constrained
// templates: including a records header instantiates nothing until a conversion is used.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/json/conversion.hpp>
#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>

#include <concepts>
#include <tuple>
#include <type_traits>

#include "base/json/convert.hpp"

// The tag_invoke hooks; `friend_` is `friend` inside a class body, empty at namespace scope.
#define LV_JSON_DETAIL_HOOKS(Type, friend_)                                                           \
  template <class LvJsonT>                                                                            \
    requires ::std::same_as<LvJsonT, Type>                                                            \
  friend_ LvJsonT tag_invoke(::boost::json::value_to_tag<LvJsonT>, const ::boost::json::value& json) { \
    return ::lv::json::Read<LvJsonT>(json);                                                           \
  }                                                                                                   \
  template <class LvJsonT>                                                                            \
    requires ::std::same_as<::std::remove_cvref_t<LvJsonT>, Type>                                     \
  friend_ void tag_invoke(::boost::json::value_from_tag, ::boost::json::value& json, LvJsonT&& in) {  \
    ::lv::json::WriteInto(static_cast<const ::std::remove_cvref_t<LvJsonT>&>(in), json);              \
  }

// A struct with public members, at namespace scope in the struct's namespace, right under it:
//   LV_JSON_STRUCT(ItemData, (), (id, name, price))
//   LV_JSON_STRUCT(WeaponData, (ItemData), (damage))   // bases listed, their members come first
#define LV_JSON_STRUCT(Type, Bases, Members)                                                  \
  BOOST_DESCRIBE_STRUCT(Type, Bases, Members)                                                 \
  static_assert(::boost::describe::has_describe_members<Type>::value,                         \
                "LV_JSON_STRUCT must stand in the namespace of " #Type ", right under it"); \
  LV_JSON_DETAIL_HOOKS(Type, )

// A class with non-public members to read and write, inside the class body:
//   LV_JSON_CLASS(Inventory, (), (slots), (), (owner_, version_))
#define LV_JSON_CLASS(Type, Bases, Public, Protected, Private)   \
  BOOST_DESCRIBE_CLASS(Type, Bases, Public, Protected, Private) \
  LV_JSON_DETAIL_HOOKS(Type, friend)

#define LV_JSON_DETAIL_ENUM(E, style, ...)                                                   \
  BOOST_DESCRIBE_ENUM(E, __VA_ARGS__)                                                        \
  static_assert(::boost::describe::has_describe_enumerators<E>::value,                       \
                "LV_JSON_ENUM must stand in the namespace of " #E ", right under it");      \
  [[maybe_unused]] constexpr ::lv::json::EnumStyle LvJsonEnumStyle(::lv::json::TypeTag<E>) { \
    return style;                                                                            \
  }                                                                                          \
  LV_JSON_DETAIL_HOOKS(E, )

#define LV_JSON_DETAIL_NESTED_ENUM(E, style, ...)                                                   \
  BOOST_DESCRIBE_NESTED_ENUM(E, __VA_ARGS__)                                                        \
  friend constexpr ::lv::json::EnumStyle LvJsonEnumStyle(::lv::json::TypeTag<E>) { return style; } \
  LV_JSON_DETAIL_HOOKS(E, friend)

// An enum at namespace scope, written as its number: LV_JSON_ENUM(eRarity, Common, Rare, Epic)
#define LV_JSON_ENUM(E, ...) LV_JSON_DETAIL_ENUM(E, ::lv::json::EnumStyle::Number, __VA_ARGS__)
// An enum at namespace scope, written by member name: LV_JSON_ENUM_NAMES(Gender, Male, Female)
#define LV_JSON_ENUM_NAMES(E, ...) LV_JSON_DETAIL_ENUM(E, ::lv::json::EnumStyle::Name, __VA_ARGS__)
// The same for an enum declared inside a class, in the class body after the enum.
#define LV_JSON_NESTED_ENUM(E, ...) LV_JSON_DETAIL_NESTED_ENUM(E, ::lv::json::EnumStyle::Number, __VA_ARGS__)
#define LV_JSON_NESTED_ENUM_NAMES(E, ...) LV_JSON_DETAIL_NESTED_ENUM(E, ::lv::json::EnumStyle::Name, __VA_ARGS__)

// JSON names that differ from the C++ names of a record's members (or an enum's members), at
// namespace scope in the type's namespace, after the type (after the enclosing class for a nested
// type). Checked at compile time against the described members.
//   LV_JSON_RENAME(ShopRow, {"default_", "default"}, {"isNew", "new"})
#define LV_JSON_RENAME(Type, ...)                                             \
  [[maybe_unused]] constexpr auto LvJsonRenames(::lv::json::TypeTag<Type>) { \
    return ::lv::json::RenameTable({__VA_ARGS__});                          \
  }

// Members read and written through a converter instead of the rules of their type (also through
// an optional or a vector of that type), placed like LV_JSON_RENAME:
//   LV_JSON_CONVERTERS(QuestRow, lv::json::ConvertWith<lv::json::GenericEnumConverter<eKind>>("kind"))
#define LV_JSON_CONVERTERS(Type, ...)                                         \
  [[maybe_unused]] constexpr auto LvJsonConverters(::lv::json::TypeTag<Type>) { \
    return ::std::tuple{__VA_ARGS__};                                \
  }

// Explicit instantiation of record conversions, at global namespace scope with qualified names:
// LV_JSON_EXTERN in the records header (other sources then do not instantiate them), and
// LV_JSON_INSTANTIATE in the one source that compiles them.
#define LV_JSON_DETAIL_EXTERN(r, data, Type) extern template struct ::lv::json::RecordConverter<Type>;
#define LV_JSON_DETAIL_INSTANTIATE(r, data, Type) template struct ::lv::json::RecordConverter<Type>;
#define LV_JSON_EXTERN(...) BOOST_PP_SEQ_FOR_EACH(LV_JSON_DETAIL_EXTERN, _, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))
#define LV_JSON_INSTANTIATE(...) \
  BOOST_PP_SEQ_FOR_EACH(LV_JSON_DETAIL_INSTANTIATE, _, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))
