// The precompiled header that every test shares is made from this file alone.
