// Builds the precompiled header once for every library.
