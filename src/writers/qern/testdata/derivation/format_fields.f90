! Reads "descriptor value" lines, prints the value formatted with that descriptor between brackets.
program fmt
  implicit none
  character(len=16) :: d
  double precision :: v
  integer :: ios
  do
    read(*,*,iostat=ios) d, v
    if (ios /= 0) exit
    if (d == 'G12.5') then
      write(*,'(A,G12.5,A)') '[', v, ']'
    else if (d == 'E12.5') then
      write(*,'(A,E12.5,A)') '[', v, ']'
    else
      write(*,'(A,E15.5,A)') '[', v, ']'
    end if
  end do
end program
