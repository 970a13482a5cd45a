#pragma once
// Names the calling thread as the system shows it (a process's task list, a debugger), so that a
// thread of the program can be told from the others from outside: at most 15 characters.
void NameThisThread(const char* Name);
