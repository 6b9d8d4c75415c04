/* Starts the program named by its argument with execve and exits with its status, or with
   126 when the system cannot start it. execve, unlike the exec calls that search the path,
   never hands a file it cannot start to the shell to be read as a script. */
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        char* arguments[] = {argv[1], 0};
        char* environment[] = {0};
        execve(argv[1], arguments, environment);
        _exit(126);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
