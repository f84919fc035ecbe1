// The platform library joins the engine to SDL, OpenGL ES, OpenAL and SQLite; each of its files
// covers one of them.
namespace platform {}
