#pragma once

// The key that protects slide documents in slide files and in project files. One value for
// every reader and writer: files ciphered with one key cannot be read with another, so
// changing it orphans every existing library slide and project.
constexpr int kSlideFileKey = 739146251;
