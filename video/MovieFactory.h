#pragma once

#include <vector>

#include "core/NameTable.h"

class Movie;

// Opens each video file once and keeps the movies by file name until the
// next clear (every mission end). The same name gives the same object to
// all its users, whatever its spelling: names are taken as the file system
// resolves them ("./v.avi", "../game/v.avi" and a link to it are "v.avi").
// The factory owns every movie.
class MovieFactory {
public:
    static MovieFactory& getInstance();
    virtual ~MovieFactory();
    MovieFactory(const MovieFactory&) = delete;
    MovieFactory& operator=(const MovieFactory&) = delete;

    // Throws FileNotFoundException with the name as given when the file
    // cannot be opened as a video.
    Movie* getMovie(const char* name);
    // Deletes every movie.
    void clear();

private:
    MovieFactory() = default;

    NameTable movies_;
    std::vector<Movie*> allMovies_;
    bool libraryStarted_ = false;
};
