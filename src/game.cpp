// The game library's registration of its types lives in each folder; this file keeps the library
// non-empty while folders are still being filled.
namespace game {}
