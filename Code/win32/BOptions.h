#pragma once
// The options object as the platform layer holds it: the application owns
// it and deletes it last, without knowing the engine's options class.

class BOptions {
public:
    virtual ~BOptions() = default;
};
