#include "video/MovieFactory.h"

#include <memory>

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
    const char* key = name ? name : "";
    if (movies_.contains(key)) return static_cast<Movie*>(movies_.get(key));
    auto movie = std::make_unique<AviVideo>(name);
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
