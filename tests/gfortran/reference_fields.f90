! Reference output of the Fortran edit descriptors Iw, Fw.d, Ew.d and Gw.d,
! against which CURVEX's number fields are compared.
!
! Reads one case per line from standard input, in columns:
!   letter (I, F, E or G), blank, w (I3), blank, d (I3), blank, value (I20)
! where the value is the integer itself for I, and for F, E and G the 64 bits
! of the IEEE double, read as a signed integer. Writes one line per case: the
! w characters of the field exactly as gfortran writes them.
program reference_fields
  implicit none
  character(len=80) :: line
  character(len=32) :: fmt
  character(len=256) :: field
  character(len=1) :: letter
  integer :: w, d, ios
  integer(8) :: bits
  real(8) :: x

  do
    read (*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    read (line, '(A1,1X,I3,1X,I3,1X,I20)') letter, w, d, bits
    if (letter == 'I') then
      write (fmt, '("(I",I0,")")') w
      write (field, fmt) bits
    else
      x = transfer(bits, x)
      write (fmt, '("(",A1,I0,".",I0,")")') letter, w, d
      write (field, fmt) x
    end if
    write (*, '(A)') field(1:w)
  end do
end program reference_fields
