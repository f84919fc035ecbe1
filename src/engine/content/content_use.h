#pragma once
// What the content check should know of a class that no content file names: the game makes it
// itself (a base that only its kinds are placed as, a component added at run time, a dialog put
// together in code), or the game has no use for it at all. Marked beside the class's
// registration, so that the note "no content uses X" is left for the classes that a player should
// meet through content and does not.

#include <string>
#include <string_view>

namespace engine {

struct ContentReport;

enum class ContentUse {
    MadeInCode,     ///< content never names it; the game builds it, and a test exercises it
    NotInThisGame,  ///< registered for the content format, but nothing in this game reaches it
    EngineOnly      ///< a general class of the engine that this game's content has no use for;
                    ///< the engine's own tests hold it
};

struct ContentUseMark {
    ContentUse use = ContentUse::MadeInCode;
    std::string reason;
};

/// Records the mark; returns true so that the macros below can keep it in a static.
bool MarkContentUse(std::string_view className, ContentUse use, std::string_view reason);
/// The mark of the class, or nullptr.
const ContentUseMark* FindContentUse(std::string_view className);
/// Content named the class: as a template's component, a file's "type", or an inline record of a
/// field (which may leave its class unnamed and take the field's own).
void NoteContentClassRead(const std::string& className);
/// Notes each class that no content read so far names, itself or through a kind of it, unless it
/// is marked as made by the game or not used by it, and refuses the marks that content
/// contradicts. Called once everything that the content check builds has been read.
void NoteContentClassUses(ContentReport& report);

}  // namespace engine

#define ENGINE_CONTENT_USE_CONCAT_(a, b) a##b
#define ENGINE_CONTENT_USE_CONCAT(a, b) ENGINE_CONTENT_USE_CONCAT_(a, b)
/// The game builds T itself; content never names it.
#define ENGINE_MADE_IN_CODE(T, reason)                                                    \
    static const bool ENGINE_CONTENT_USE_CONCAT(contentUse_, __LINE__) [[maybe_unused]] = \
        ::engine::MarkContentUse(#T, ::engine::ContentUse::MadeInCode, reason)
/// Nothing in this game reaches T (a service this platform does not have, say).
#define ENGINE_NOT_IN_THIS_GAME(T, reason)                                                \
    static const bool ENGINE_CONTENT_USE_CONCAT(contentUse_, __LINE__) [[maybe_unused]] = \
        ::engine::MarkContentUse(#T, ::engine::ContentUse::NotInThisGame, reason)
/// The engine offers T to any game; this one's content does not use it, and only the engine's
/// tests do. Content that starts to name T is refused until the mark goes.
#define ENGINE_UNUSED_BY_CONTENT(T, reason)                                               \
    static const bool ENGINE_CONTENT_USE_CONCAT(contentUse_, __LINE__) [[maybe_unused]] = \
        ::engine::MarkContentUse(#T, ::engine::ContentUse::EngineOnly, reason)
