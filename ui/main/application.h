#pragma once

// What the program sets up before its first window, shared by the program and its start-up
// benchmark so the two cannot drift apart.

void PrepareApplication();
