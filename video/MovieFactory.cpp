#include "video/MovieFactory.h"

#include <filesystem>
#include <memory>
#include <string>

#include "core/Exceptions.h"
#include "video/AviVideo.h"

MovieFactory& MovieFactory::getInstance() {
    static MovieFactory factory;
    return factory;
}

MovieFactory::~MovieFactory() { clear(); }

Movie* MovieFactory::getMovie(const char* name) {
    // The decoding library needs no start-up here; the flag still follows
    // the cache's life.
    libraryStarted_ = true;
    const std::string given = name ? name : "";
    // One entry per file however its name is spelt ("v.avi", "./v.avi",
    // ".//v.avi", "a/../v.avi"): the key, and the file opened, is the name's
    // normal form. A script names videos, and each spelling would otherwise
    // open the file again and fill the name table.
    const std::string key = std::filesystem::path(given).lexically_normal().string();
    if (movies_.contains(key)) return static_cast<Movie*>(movies_.get(key));
    std::unique_ptr<AviVideo> movie;
    try {
        movie = std::make_unique<AviVideo>(key.c_str());
    } catch (const FileNotFoundException&) {
        throw FileNotFoundException(given);
    }
    allMovies_.reserve(allMovies_.size() + 1);
    movies_.add(key, movie.get());
    allMovies_.push_back(movie.get());
    return movie.release();
}

void MovieFactory::clear() {
    libraryStarted_ = false;
    for (Movie* movie : allMovies_) delete movie;
    allMovies_.clear();
    movies_.clear();
}
